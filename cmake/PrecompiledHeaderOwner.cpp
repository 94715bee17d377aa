// The source of the targets that only build a precompiled header for other targets to reuse
// (cmake/Precompile.cmake); it defines nothing.
