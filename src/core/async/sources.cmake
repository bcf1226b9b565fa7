# Files of src/core/async, appended to the zelkcore target: values computed asynchronously and
# the shared loaders that compute them from the session.
list(APPEND ZELK_SOURCES
    core/async/AsyncValue.h
    core/async/AsyncLoaderBase.h core/async/AsyncLoaderBase.cpp
    core/async/AsyncLoader.h
    core/async/SessionLoaders.h core/async/SessionLoaders.cpp
    core/async/ProfileViewLoaders.h core/async/ProfileViewLoaders.cpp
)
