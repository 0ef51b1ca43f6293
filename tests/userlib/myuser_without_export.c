/* A library named like the user function library that lacks its export. */
__attribute__((visibility("default"))) int SOMETHING_ELSE(void) { return 1; }
