// MPI files (placeholder replaced below).
