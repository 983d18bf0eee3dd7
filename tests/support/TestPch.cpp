// The unit whose compile makes the test programs' shared precompiled header
// (cmake/Modules.cmake); it adds no code of its own.
