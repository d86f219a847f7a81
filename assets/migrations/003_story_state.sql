-- Story mode keeps one saved state row (row 1; "{}" means nothing saved) and its achievements.
CREATE TABLE IF NOT EXISTS story_state (
    state_id INTEGER PRIMARY KEY CHECK (state_id = 1),
    state_data TEXT NOT NULL DEFAULT '{}',
    current_episode_id TEXT,
    total_episodes_completed INTEGER NOT NULL DEFAULT 0,
    updated_at TEXT
);

INSERT OR IGNORE INTO story_state (state_id, state_data, total_episodes_completed)
VALUES (1, '{}', 0);

CREATE TABLE IF NOT EXISTS story_achievements (
    achievement_id TEXT PRIMARY KEY NOT NULL,
    is_unlocked INTEGER NOT NULL DEFAULT 0,
    unlocked_at TEXT
);
