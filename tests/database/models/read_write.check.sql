SELECT id, plant, make, lim FROM result ORDER BY id;
