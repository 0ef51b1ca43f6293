SELECT s, x, y FROM s ORDER BY s;
SELECT id, txt, v FROM notes ORDER BY id;
SELECT id, v FROM small ORDER BY id;
