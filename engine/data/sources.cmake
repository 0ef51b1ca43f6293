# Sources of engine/data.
set(TARVO_DATA_SOURCES
)
