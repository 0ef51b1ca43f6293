SELECT name, cap, note FROM plants ORDER BY name;
SELECT id, v FROM small ORDER BY id;
SELECT v FROM nokey;
