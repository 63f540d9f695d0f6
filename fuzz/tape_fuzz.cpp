// Tapes given to --replay: any bytes as the tape file. Loading must take the tape or refuse it
// with a reason, never throw, hang or fault; a tape it takes must replay no more frames than
// a tape may hold.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/input_tape.h"

namespace {

std::string tapeFile() {
    static std::string path = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string tmpl = (base / "tumbrix_fuzz_XXXXXX").string();
        return (mkdtemp(tmpl.data()) ? tmpl : std::string(".")) + "/fuzz.tape";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = tapeFile();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    tumbrix::InputTape tape;
    std::string why;
    if (tape.load(path, why) && tape.frames() > uint64_t(tumbrix::InputTape::kMaxFrames))
        std::abort();
    return 0;
}
