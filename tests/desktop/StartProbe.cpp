// A program for the start tests: writes its current folder and its arguments into
// "start-probe.txt" in that folder (one per line, after the number of arguments).
#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    char folder[PATH_MAX];
    if (getcwd(folder, sizeof folder) == nullptr)
        return 1;
    std::string report = std::string(folder) + "\n" + std::to_string(argc - 1) + "\n";
    for (int i = 1; i < argc; ++i)
        report += std::string(argv[i]) + "\n";
    // Written whole, then renamed, so the test never reads half of it.
    FILE* file = std::fopen("start-probe.part", "w");
    if (file == nullptr)
        return 1;
    const bool written = std::fwrite(report.data(), 1, report.size(), file) == report.size();
    if (std::fclose(file) != 0 || !written)
        return 1;
    return std::rename("start-probe.part", "start-probe.txt") == 0 ? 0 : 1;
}
