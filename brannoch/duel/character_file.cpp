// Loading and saving character files. A save goes to a temporary file first and
// replaces the character file by renaming, so a failed save never loses a record.
#include "duel/character_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/duel_state.h"
#include "core/whole_number.h"

namespace {

constexpr auto& fileFields = characterFileFields;
constexpr int fileFieldCount = std::size(fileFields);

// A character file read one character at a time, as the "%d" reads take it. The
// character that ends a number belongs to the next read: in "3-1" it is the sign of -1.
struct FileSource {
    std::FILE* file;

    int peek() const
    {
        const int c = std::getc(file);
        if (c != EOF) {
            std::ungetc(c, file);
        }
        return c;
    }
    void get() const { std::getc(file); }
};

// One "%d" read: white space, then a number fitting 32 bits.
bool readWholeNumber(std::FILE* file, int& number)
{
    FileSource source{file};
    while (isWhiteSpace(source.peek())) {
        source.get();
    }
    const std::optional<int> value = scanWholeNumber(source);
    if (value) {
        number = *value;
    }
    return value.has_value();
}

bool writeAll(int descriptor, const std::string& text)
{
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = write(descriptor, text.data() + written, text.size() - written);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The mode a newly created file gets, or the mode of the file being replaced.
mode_t modeFor(const std::string& fileName)
{
    struct stat existing {};
    if (stat(fileName.c_str(), &existing) == 0 && S_ISREG(existing.st_mode)) {
        return existing.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// While it lives, a write past the file size limit fails with EFBIG instead of ending
// the program with SIGXFSZ half-way through a save, which would leave the temporary
// file behind and never say that the save failed.
class FileSizeSignalIgnored {
  public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

  private:
    struct sigaction previous_ {};
};

// The length of the well-formed UTF-8 character of two bytes or more at the start of
// text that is no C1 control (U+0080 to U+009F), or 0.
std::size_t printableUtf8Length(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
        least = 0xA0; // below it, the C1 controls and overlong forms
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
        least = 0x10000;
    }
    if (length == 0 || text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= least && code <= 0x10FFFF && !surrogate ? length : 0;
}

} // namespace

std::string escapeControlBytes(std::string_view text)
{
    constexpr char hex[] = "0123456789abcdef";
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte == '\\') {
            shown += "\\\\";
            ++at;
            continue;
        }
        if (byte >= 0x20 && byte < 0x7F) {
            shown += text[at++];
            continue;
        }
        const std::size_t length = byte >= 0x80 ? printableUtf8Length(text.substr(at)) : 0;
        if (length > 0) {
            shown += text.substr(at, length);
            at += length;
            continue;
        }
        shown += "\\x";
        shown += hex[byte >> 4];
        shown += hex[byte & 0x0Fu];
        ++at;
    }
    return shown;
}

bool canNameFile(const std::string& name)
{
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return !name.empty();
}

LoadResult loadCharacter(Fighter& fighter)
{
    if (!canNameFile(fighter.name)) {
        return LoadResult::missing;
    }
    // Non-blocking, so that a pipe or device under this name cannot hang the
    // program; anything but a regular file is not a character file.
    const int descriptor = open(fighter.fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return LoadResult::missing;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        for (const auto field : fileFields) {
            fighter.*field = 0;
        }
        return LoadResult::damaged;
    }
    std::FILE* file = fdopen(descriptor, "r");
    if (file == nullptr) {
        close(descriptor);
        return LoadResult::missing;
    }
    int numbers[fileFieldCount] = {};
    bool complete = true;
    for (int i = 0; i < fileFieldCount && complete; ++i) {
        complete = readWholeNumber(file, numbers[i]);
    }
    std::fclose(file);
    for (int i = 0; i < fileFieldCount; ++i) {
        fighter.*fileFields[i] = complete ? numbers[i] : 0;
    }
    return complete ? LoadResult::loaded : LoadResult::damaged;
}

SaveResult saveCharacter(const Fighter& fighter)
{
    if (!canNameFile(fighter.name)) {
        return {false, "a file name cannot hold \"/\", \"\\\" or control characters"};
    }
    const std::string& fileName = fighter.fileName;
    std::string text;
    for (const auto field : fileFields) {
        text += std::to_string(fighter.*field);
        text += ' ';
    }

    const FileSizeSignalIgnored sizeLimitFailsTheWrite;
    std::string temporary = "." + fileName + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return {false, std::strerror(errno)};
    }
    // The first step that fails says why.
    int error = 0;
    if (fchmod(descriptor, modeFor(fileName)) != 0 || !writeAll(descriptor, text) ||
        fsync(descriptor) != 0) {
        error = errno;
    }
    if (close(descriptor) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(temporary.c_str(), fileName.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return {false, std::strerror(error)};
    }
    return {true, {}};
}

LoadResult CharacterFiles::load(int, Fighter& fighter)
{
    return loadCharacter(fighter);
}

SaveResult CharacterFiles::save(int, const Fighter& fighter)
{
    return saveCharacter(fighter);
}
