// The garbage generator: answer streams that mix answers the prompts accept (so that
// bouts do start and run) with everything else a keyboard or a pipe can deliver, and
// character files from sound to binary.
#include "garbage.h"

#include <array>
#include <climits>
#include <string_view>

namespace {

constexpr std::size_t maxNameBytes = 95;

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The name the program keeps of a typed word that is valid UTF-8: its longest
// prefix of at most 95 bytes that ends between two characters.
std::string keptName(const std::string& word)
{
    if (word.size() <= maxNameBytes) {
        return word;
    }
    std::size_t end = maxNameBytes;
    while (end > 0 && isContinuationByte(word[end])) {
        --end;
    }
    return word.substr(0, end);
}

std::string letters(GarbageRandom& random, std::size_t count)
{
    static constexpr std::string_view alphabet =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string word;
    for (std::size_t i = 0; i < count; ++i) {
        word += alphabet[random.below(alphabet.size())];
    }
    return word;
}

std::string digits(GarbageRandom& random, std::size_t count)
{
    std::string text(1, static_cast<char>('1' + random.below(9)));
    for (std::size_t i = 1; i < count; ++i) {
        text += static_cast<char>('0' + random.below(10));
    }
    return text;
}

// Digits drawn already, with a minus sign in front in perMille of a thousand draws. The
// sign is drawn after the digits, as GCC drew them when the two were one expression, so a
// seed gives the cases it gave; and it is appended to, where an insertion in front makes
// GCC 12 at -O3 warn of an overlapping copy (-Wrestrict) from the string header.
std::string maybeNegative(GarbageRandom& random, int perMille, const std::string& drawnDigits)
{
    std::string number = random.chance(perMille) ? "-" : "";
    number += drawnDigits;
    return number;
}

template <std::size_t N>
std::string pick(GarbageRandom& random, const std::array<std::string, N>& from)
{
    return from[random.below(N)];
}

std::string typedName(GarbageRandom& random, const std::string& other)
{
    static const std::array<std::string, 6> plain = {"Ann",     "Bob",  "Cyra",
                                                     "Dunstan", "Ilse", "Wat"};
    static const std::array<std::string, 4> accented = {"\xC3\x89lodie", "\xC3\x86rin",
                                                        "Zo\xC3\xAB", "\xE2\x82\xACuro"};
    static const std::array<std::string, 4> formats = {"%s%n", "%d%d%d", "%s", "100%"};
    static const std::array<std::string, 5> paths = {"a/b", "..\\x", "../Ann", "/", "C:\\x"};
    static const std::array<std::string, 4> control = {"a\x01"
                                                       "b",
                                                       "\x7F", "x\x1B[A", "bell\x07"};
    static const std::array<std::string, 3> invalid = {"\xFF\xFE", "Ann\xC3", "\x80\x80x"};
    static const std::array<std::string, 3> dots = {".", "..", ".hidden"};
    switch (random.below(20)) {
    case 0:
        return pick(random, accented);
    case 1:
        return pick(random, formats);
    case 2:
        return std::string(random.between(96, 300), 'L');
    case 3: {
        std::string name;
        for (auto i = random.between(40, 120); i > 0; --i) {
            name += random.chance(500) ? "\xC3\xA9" : "\xE2\x82\xAC";
        }
        return name;
    }
    case 4:
        return pick(random, paths);
    case 5:
        return pick(random, control);
    case 6:
        return pick(random, invalid);
    case 7:
        return std::string("A\0b", 3);
    case 8:
        return letters(random, random.between(1, 12));
    case 9:
        return pick(random, dots);
    case 10:
    case 11:
        if (!other.empty()) {
            return other;
        }
        [[fallthrough]];
    default:
        return pick(random, plain);
    }
}

// One of the nine numbers of a sound file: mostly what the game expects, now and
// then a value at the edges of what the file may hold. Endurance is the number of
// dice of every blood-loss roll, so it stays at a size a roll can print.
int fileNumber(GarbageRandom& random, int position)
{
    constexpr int endurancePosition = 3;
    if (random.chance(850)) {
        switch (position) {
        case 0:
            return static_cast<int>(random.between(1, 20));
        case 7:
        case 8:
            return static_cast<int>(random.between(0, 30));
        default:
            return static_cast<int>(random.between(2, 10));
        }
    }
    if (position == endurancePosition) {
        return static_cast<int>(random.between(-1000, 1000));
    }
    static constexpr std::array<int, 9> edges = {0, 1, -1, 11, -7, 1000000, INT_MAX, INT_MIN, 99};
    return edges[random.below(edges.size())];
}

std::string whiteSpace(GarbageRandom& random)
{
    static constexpr std::string_view blanks = " \t\n\r\v\f";
    std::string text;
    for (auto i = random.between(1, 3); i > 0; --i) {
        text += blanks[random.below(blanks.size())];
    }
    return text;
}

std::string soundFile(GarbageRandom& random)
{
    const bool tidy = random.chance(700);
    std::string text = !tidy && random.chance(300) ? whiteSpace(random) : "";
    for (int i = 0; i < 9; ++i) {
        const int number = fileNumber(random, i);
        if (number > 0 && random.chance(20)) {
            text += '+';
        }
        text += std::to_string(number);
        text += tidy ? " " : whiteSpace(random);
    }
    if (!tidy && random.chance(300)) {
        text += pick(random, std::array<std::string, 4>{"xyz", "\n", "5 5 5", "\xFF"});
    }
    return text;
}

std::string damagedFile(GarbageRandom& random)
{
    std::string numbers[9];
    for (int i = 0; i < 9; ++i) {
        numbers[i] = std::to_string(fileNumber(random, i));
    }
    const auto broken = random.below(9);
    std::size_t count = 9;
    switch (random.below(5)) {
    case 0:
        count = broken; // cut short
        break;
    case 1:
        numbers[broken] = letters(random, random.between(1, 6));
        break;
    case 2:
        numbers[broken] = random.chance(500) ? '-' : '+';
        break;
    case 3:
        numbers[broken] = maybeNegative(random, 500, digits(random, random.between(11, 40)));
        break;
    default:
        numbers[broken] = "2147483648";
        break;
    }
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += numbers[i] + " ";
    }
    return text;
}

std::string binaryFile(GarbageRandom& random)
{
    std::string bytes;
    for (auto i = random.between(1, 512); i > 0; --i) {
        bytes += static_cast<char>(random.below(256));
    }
    return bytes;
}

GarbageFile characterFile(GarbageRandom& random, const std::string& name)
{
    GarbageFile file;
    file.name = name + ".brn";
    const auto draw = random.below(100);
    if (draw < 45) {
        file.kind = GarbageFile::Kind::valid;
        file.contents = soundFile(random);
    } else if (draw < 65) {
        file.kind = GarbageFile::Kind::damaged;
        file.contents = damagedFile(random);
    } else if (draw < 72) {
        file.kind = GarbageFile::Kind::empty;
    } else if (draw < 85) {
        file.kind = GarbageFile::Kind::binary;
        file.contents = binaryFile(random);
    } else {
        file.kind = GarbageFile::Kind::directory;
        file.contents = "keep";
    }
    return file;
}

// A name can have a file beside the program only if the file system can hold it.
bool fileCanExist(const std::string& name)
{
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           name.size() + 4 <= 255;
}

// What ends one answer: mostly a line end, now and then a blank, a CR LF or a tab,
// so that several answers share a line.
std::string separator(GarbageRandom& random)
{
    const auto draw = random.below(100);
    if (draw < 78) {
        return "\n";
    }
    if (draw < 88) {
        return " ";
    }
    if (draw < 95) {
        return "\r\n";
    }
    return draw < 98 ? "\t" : "\n\n";
}

// An answer a prompt may accept: stances, throws, menu entries, areas and dice.
std::string goodAnswer(GarbageRandom& random)
{
    const auto draw = random.below(100);
    if (draw < 55) {
        return std::to_string(random.between(0, 3));
    }
    if (draw < 90) {
        return std::to_string(random.between(1, 14));
    }
    return std::to_string(random.between(0, 20));
}

std::string garbageAnswer(GarbageRandom& random, std::size_t& longWordsLeft)
{
    switch (random.below(14)) {
    case 0:
        return letters(random, random.between(1, 12));
    case 1:
        return pick(random, std::array<std::string, 5>{"+", "-", "+-", "- 4", "--1"});
    case 2: {
        static const std::array<std::string, 5> edges = {"2147483648", "-2147483649", "4294967296",
                                                         "9223372036854775808",
                                                         "-99999999999999999999"};
        if (random.chance(400)) {
            return pick(random, edges);
        }
        return maybeNegative(random, 300, digits(random, random.between(11, 80)));
    }
    case 3:
        return pick(random, std::array<std::string, 8>{"12abc", "3x", "-7q", "abc5", "5-3", "1.5",
                                                       "0x1F", "1e3"});
    case 4:
        return ""; // a blank line
    case 5: {
        std::string line = goodAnswer(random);
        for (auto i = random.between(1, 4); i > 0; --i) {
            // The answer is drawn before its separator, as GCC drew them when both
            // were one expression; appended, for GCC 12's -Wrestrict at -O3.
            const std::string answer = goodAnswer(random);
            line += random.chance(700) ? ' ' : '\t';
            line += answer;
        }
        return line;
    }
    case 6: {
        std::string bytes;
        for (auto i = random.between(1, 5); i > 0; --i) {
            const auto byte = random.below(33);
            bytes += static_cast<char>(byte == 32 ? 0x7F : byte);
        }
        return bytes;
    }
    case 7:
        return pick(random,
                    std::array<std::string, 4>{std::string(1, '\0'), std::string("3\0", 2),
                                               std::string("\0\0y", 3), std::string("\0 1", 3)});
    case 8:
        return pick(random, std::array<std::string, 6>{"\xFF", "\xC3", "\x80\x80", "\xED\xA0\x80",
                                                       "\xF8\x88\x80\x80\x80", "2\xC3"});
    case 9:
        if (longWordsLeft > 0) {
            --longWordsLeft;
            const auto length = static_cast<std::size_t>(random.between(1000, 100000));
            return random.chance(500) ? std::string(length, 'w') : digits(random, length);
        }
        return letters(random, 30);
    case 10:
        return pick(random, std::array<std::string, 4>{"\x1B[A", "\x1B[15~", "\x04", "\x1BOP"});
    case 11:
        return pick(random, std::array<std::string, 4>{"yes", "no", "Yes please", "nope"});
    default:
        return std::string(random.between(1, 40), ' ');
    }
}

// The answers after the names and the load question.
std::string answerBody(GarbageRandom& random)
{
    std::size_t tokens = 0;
    const auto size = random.below(100);
    if (size < 10) {
        tokens = random.between(0, 50);
    } else if (size < 60) {
        tokens = random.between(50, 600);
    } else {
        tokens = random.between(600, 4000);
    }
    const int garbagePerMille = static_cast<int>(random.between(50, 500));
    std::size_t longWordsLeft = 2;
    std::string body;
    for (std::size_t i = 0; i < tokens; ++i) {
        if (random.chance(25)) {
            body += random.chance(700) ? "y" : "n";
        } else if (random.chance(garbagePerMille)) {
            body += garbageAnswer(random, longWordsLeft);
        } else {
            body += goodAnswer(random);
        }
        body += separator(random);
    }
    return body;
}

} // namespace

GarbageCase makeGarbageCase(std::uint64_t seed, std::uint64_t index)
{
    // Two draws of a 64-bit mix keep neighbouring cases apart.
    std::uint64_t mixed = seed * 0x9E3779B97F4A7C15ull + index * 0xBF58476D1CE4E5B9ull;
    mixed ^= mixed >> 31;
    GarbageRandom random(mixed);

    GarbageCase c;
    c.programSeed = static_cast<std::uint32_t>(random.raw());
    c.utf8 = random.chance(500);

    const std::string first = typedName(random, "");
    const std::string second = typedName(random, first);
    for (const std::string& name : {keptName(first), keptName(second)}) {
        const bool taken = !c.files.empty() && c.files.front().name == name + ".brn";
        if (!taken && fileCanExist(name) && random.chance(700)) {
            c.files.push_back(characterFile(random, name));
        }
    }

    std::string& answers = c.answers;
    if (random.chance(200)) {
        answers += pick(random, std::array<std::string, 3>{"\n\n", "   ", "\r\n\t"});
    }
    answers += first + pick(random, std::array<std::string, 4>{" ", "\n", "\r\n", "\t"}) + second;
    answers += separator(random);
    static const std::array<std::string, 6> loadAnswers = {"y\n", "y\n",          "Y\n",
                                                           "n\n", "ok\n7\nyes\n", "\x01N\n"};
    answers += pick(random, loadAnswers);
    answers += answerBody(random);
    // Now and then the input stops in the middle of an answer.
    if (!answers.empty() && random.chance(300)) {
        answers.resize(answers.size() - random.below(std::min<std::size_t>(answers.size(), 8)));
    }
    return c;
}
