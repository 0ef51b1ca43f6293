SELECT k, r FROM data ORDER BY k;
