/*
 * Initial schema of the local store: the card cache, saved decks, the local player, story progress,
 * match history and the card collection.
 */

-- Card definitions imported from the packaged card files; card_data keeps the JSON text as read.
CREATE TABLE IF NOT EXISTS local_card_definitions (
    card_id TEXT PRIMARY KEY NOT NULL,
    card_name TEXT NOT NULL,
    card_type TEXT NOT NULL,
    karma TEXT,
    flow_cost INTEGER NOT NULL DEFAULT 0,
    rarity TEXT,
    card_data TEXT NOT NULL,
    is_major_arcana INTEGER NOT NULL DEFAULT 0,
    is_available INTEGER NOT NULL DEFAULT 1,
    created_at TEXT,
    updated_at TEXT
);

CREATE INDEX IF NOT EXISTS idx_card_definitions_name ON local_card_definitions (card_name);

-- Saved decks: deck_contents is a JSON array of {"card_id", "quantity"} objects.
CREATE TABLE IF NOT EXISTS local_decks (
    deck_id INTEGER PRIMARY KEY AUTOINCREMENT,
    deck_name TEXT NOT NULL,
    king_card_id TEXT NOT NULL,
    castle_card_id TEXT NOT NULL,
    deck_contents TEXT NOT NULL,
    total_cards INTEGER,
    is_valid BOOLEAN,
    created_at TEXT,
    updated_at TEXT
);

CREATE TABLE IF NOT EXISTS local_player (
    player_id TEXT PRIMARY KEY NOT NULL,
    player_name TEXT NOT NULL,
    created_at TEXT,
    story_chapter_completed INTEGER NOT NULL DEFAULT 0,
    total_story_wins INTEGER NOT NULL DEFAULT 0,
    practice_wins INTEGER NOT NULL DEFAULT 0,
    practice_losses INTEGER NOT NULL DEFAULT 0,
    preferences TEXT
);

CREATE TABLE IF NOT EXISTS story_progress (
    chapter_id TEXT PRIMARY KEY NOT NULL,
    is_completed INTEGER NOT NULL DEFAULT 0,
    best_result TEXT,
    completed_at TEXT
);

CREATE TABLE IF NOT EXISTS local_match_history (
    match_id INTEGER PRIMARY KEY AUTOINCREMENT,
    opponent_name TEXT,
    match_mode TEXT,
    result TEXT,
    deck_name TEXT,
    turns INTEGER,
    played_at TEXT
);

CREATE TABLE IF NOT EXISTS card_collection (
    card_id TEXT PRIMARY KEY NOT NULL,
    quantity INTEGER NOT NULL DEFAULT 0,
    acquired_at TEXT
);
