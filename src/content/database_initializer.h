#pragma once

namespace quorvane {

class DatabaseHelper;

// The start-up step of the local store: sets up the database factory, opens (creating or migrating) the
// store, reports missing tables, makes sure the local player exists, prints the store's statistics and
// imports the packaged cards that are not stored yet.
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
