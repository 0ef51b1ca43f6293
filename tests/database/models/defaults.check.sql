SELECT s, x, y FROM s ORDER BY s;
