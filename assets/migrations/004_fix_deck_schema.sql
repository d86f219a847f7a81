/*
 * Reshapes the deck table: a champion and a castle are no longer required to store a deck (an empty castle
 * is kept as an empty text), totals and validity get defaults, and decks are found by name and listed by
 * their last change through indexes. Existing decks are copied over unchanged.
 */
CREATE TABLE local_decks_reshaped (
    deck_id INTEGER PRIMARY KEY AUTOINCREMENT,
    deck_name TEXT NOT NULL,
    king_card_id TEXT,
    castle_card_id TEXT,
    deck_contents TEXT NOT NULL DEFAULT '[]',
    socket_slots TEXT,
    total_cards INTEGER NOT NULL DEFAULT 0,
    is_valid INTEGER NOT NULL DEFAULT 0,
    created_at TEXT,
    updated_at TEXT
);

INSERT INTO local_decks_reshaped (deck_id, deck_name, king_card_id, castle_card_id, deck_contents,
                                  socket_slots, total_cards, is_valid, created_at, updated_at)
SELECT deck_id, deck_name, king_card_id, castle_card_id, deck_contents,
       socket_slots, COALESCE(total_cards, 0), CASE WHEN is_valid THEN 1 ELSE 0 END, created_at, updated_at
FROM local_decks;

DROP TABLE local_decks;

ALTER TABLE local_decks_reshaped RENAME TO local_decks;

CREATE INDEX IF NOT EXISTS idx_decks_name ON local_decks (deck_name);
CREATE INDEX IF NOT EXISTS idx_decks_updated ON local_decks (updated_at);
