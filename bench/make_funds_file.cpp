// Writes a made-up alliance-funds export for the measurements.
//   make_funds_file FILE [LINES [MEMBERS]]   (default 1 000 000 lines, 1 000 members)

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/FundsFileMaker.h"

// Exit status 2 marks a bad command line or a member count of zero, 1 a file that cannot be
// written, and 0 success.
int main(int argc, char* argv[]) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s FILE [LINES [MEMBERS]]\n", argv[0]);
        return 2;
    }
    dudi::bench::FundsFileShape shape;
    // A count that does not read as a number comes back from strtoull as 0; only the member count
    // is checked for that below.
    if (argc > 2)
        shape.lines = std::strtoull(argv[2], nullptr, 10);
    if (argc > 3)
        shape.members = std::strtoull(argv[3], nullptr, 10);
    // Refused before any text is built, so no file is created or truncated.
    if (shape.members == 0) {
        std::fprintf(stderr, "%s: at least one member\n", argv[0]);
        return 2;
    }
    const std::string text = dudi::bench::makeFundsFile(shape);
    std::FILE* file = std::fopen(argv[1], "wb");
    // fclose is checked as well, because buffered bytes reach the file only on close and a failure
    // there would otherwise go unseen.
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
