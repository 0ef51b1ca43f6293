# Sources of engine/callable.
set(TARVO_CALLABLE_SOURCES
)
