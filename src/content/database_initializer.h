#pragma once

namespace quorvane {

class DatabaseHelper;

// The start-up step of the local store: sets up the database factory, opens (creating or migrating) the
// store, reports missing tables, notes the damaged parts for the player's notice, makes sure the local
// player exists, prints the store's statistics and imports the packaged cards that are not stored yet. A
// store open read-only (written by a newer client) gets no player row and no cards.
class DatabaseInitializer {
public:
    // The default store is the process-wide one.
    DatabaseInitializer();
    explicit DatabaseInitializer(DatabaseHelper& database);

    // Runs the whole check; a failure is printed and then thrown on to the caller.
    void initialize();

private:
    void verifyTables();
    void ensureLocalPlayer();
    void printStatistics();
    void loadCardsIfNeeded();

    DatabaseHelper& database_;
};

}  // namespace quorvane
