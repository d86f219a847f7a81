-- Decks may carry relic cards: their ids as one text, empty when none.
ALTER TABLE local_decks ADD COLUMN relic_card_ids TEXT;
