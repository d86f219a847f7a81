#pragma once

#include <string_view>

#include <QString>

namespace quorvane {

// The words a player reads for an id of the card data: "lumenar_socket" reads "lumenar socket",
// "when_summoned" reads "when summoned". Ids never reach a player as they are stored.
QString idWords(std::string_view id);
// The same in capitals, for chips and badges ("LUMENAR SOCKET", "WHEN SUMMONED").
QString upperIdWords(std::string_view id);

}  // namespace quorvane
