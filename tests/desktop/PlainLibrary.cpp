// A library without type information and without registration entry points.
extern "C" [[gnu::visibility("default")]] int plainLibraryFunction() {
    return 7;
}
