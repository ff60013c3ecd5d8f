// A package target needs one source of its own; everything it holds comes from the add-in room.
