NAME          BLANKS
ROWS
 N  COST
 L  MY ROW
 G  ROW_2
 L  A B
COLUMNS
    X 1       COST               1.0   MY ROW             1.0
    X 1       ROW_2              1.0
    X_1       COST               2.0   MY ROW             1.0
    X_1       A B                1.0
    END       COST               1.0   A B                1.0
RHS
    RHS       MY ROW             4.0   ROW_2              1.0
    RHS       A B                3.0
BOUNDS
 UP BND       X 1                2.5
 LO BND       END                0.5
ENDATA
