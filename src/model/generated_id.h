#pragma once

#include <string>

namespace quorvane {

// Ids of buffs, debuffs and shields: the prefix, the epoch milliseconds, "_" and the microsecond part
// (0 to 999) of the same instant, e.g. "bd_1718000000123_456".
//
// Units remove buffs and shields by id, so two ids must never be equal. The instant behind each id is
// therefore strictly later than the one behind the previous id of the same prefix: when the clock has
// not moved on (two ids in one microsecond, or a virtual clock standing still), the next microsecond is
// used. Ids keep their form and stay unique within the process; they run ahead of the clock only while
// ids are made faster than one per microsecond.

// "bd_<ms>_<us>"
std::string generateBuffDebuffId();
// "shield_<ms>_<us>"
std::string generateShieldId();

}  // namespace quorvane
