-- A store as left by a client at schema version 2 (socket slots on decks, no story tables, no relics),
-- holding one card, one deck and the local player.
CREATE TABLE local_card_definitions (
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
CREATE INDEX idx_card_definitions_name ON local_card_definitions (card_name);
CREATE TABLE local_decks (
    deck_id INTEGER PRIMARY KEY AUTOINCREMENT,
    deck_name TEXT NOT NULL,
    king_card_id TEXT NOT NULL,
    castle_card_id TEXT NOT NULL,
    deck_contents TEXT NOT NULL,
    total_cards INTEGER,
    is_valid BOOLEAN,
    created_at TEXT,
    updated_at TEXT,
    socket_slots TEXT
);
CREATE TABLE local_player (
    player_id TEXT PRIMARY KEY NOT NULL,
    player_name TEXT NOT NULL,
    created_at TEXT,
    story_chapter_completed INTEGER NOT NULL DEFAULT 0,
    total_story_wins INTEGER NOT NULL DEFAULT 0,
    practice_wins INTEGER NOT NULL DEFAULT 0,
    practice_losses INTEGER NOT NULL DEFAULT 0,
    preferences TEXT
);
CREATE TABLE story_progress (
    chapter_id TEXT PRIMARY KEY NOT NULL,
    is_completed INTEGER NOT NULL DEFAULT 0,
    best_result TEXT,
    completed_at TEXT
);
CREATE TABLE local_match_history (
    match_id INTEGER PRIMARY KEY AUTOINCREMENT,
    opponent_name TEXT,
    match_mode TEXT,
    result TEXT,
    deck_name TEXT,
    turns INTEGER,
    played_at TEXT
);
CREATE TABLE card_collection (
    card_id TEXT PRIMARY KEY NOT NULL,
    quantity INTEGER NOT NULL DEFAULT 0,
    acquired_at TEXT
);
INSERT INTO local_card_definitions (card_id, card_name, card_type, karma, flow_cost, rarity, card_data,
                                    is_major_arcana, is_available, created_at, updated_at)
VALUES ('old_knight', 'Old Knight', 'unit', 'white', 2, 'common', '{"id":"old_knight"}', 0, 1,
        '2024-01-02T10:00:00.000000', '2024-01-02T10:00:00.000000');
INSERT INTO local_decks (deck_id, deck_name, king_card_id, castle_card_id, deck_contents, total_cards, is_valid,
                         created_at, updated_at, socket_slots)
VALUES (7, 'Veteran', 'hero_king', 'castle_stone', '[{"card_id":"old_knight","quantity":60}]', 60, 1,
        '2024-01-03T09:00:00.000000', '2024-01-04T09:00:00.000000', '["socket_a"]');
INSERT INTO local_player (player_id, player_name, created_at, practice_wins, preferences)
VALUES ('local_player_001', 'Ada', '2024-01-01T08:00:00.000000', 3, '{"theme":"dark"}');
PRAGMA user_version = 2;
