// Writes the gauge's bitmap files into the folder given on the command line.
#include <cstdio>
#include <fstream>

#include "SwitchPictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_gauge_bitmaps OUTPUT_FOLDER\n");
        return 2;
    }
    for (const auto& bitmap : vandrel_bitmaps::GaugeBitmaps()) {
        const std::string path = std::string(argv[1]) + "/" + bitmap.fileName;
        const auto bytes = vandrel_bitmaps::EncodeBmp(bitmap.picture);
        // Binary mode keeps Windows from turning a 0x0A byte into two bytes, which would shift the
        // pixels after it.
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open is caught here too, because writing to an unopened stream leaves it
        // failed. Files written earlier stay in the folder.
        if (!file) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
