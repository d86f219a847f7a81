-- Decks remember the socket cards placed on the board's sockets: a JSON array of card ids.
ALTER TABLE local_decks ADD COLUMN socket_slots TEXT;
