// Replays the inputs kept for one fuzz target through its harness in the normal build:
// the seeds it starts from and every input a fuzz run found fault with (kept in found/
// beside the seeds), so a fault once found stays fixed. The harness aborts on a fault.
// FUZZ_TARGET names the target and FUZZ_INPUTS the folder of its inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> keptInputs()
{
    std::vector<fs::path> inputs;
    for (const char* kind : {"seeds", "found"}) {
        const fs::path folder = fs::path(FUZZ_INPUTS) / kind;
        if (fs::is_directory(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                inputs.push_back(entry.path());
            }
        }
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

class KeptInput : public ::testing::TestWithParam<fs::path> {};

TEST_P(KeptInput, PassesTheHarness)
{
    std::ifstream file(GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    EXPECT_EQ(
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
        0);
}

std::string testName(const ::testing::TestParamInfo<fs::path>& info)
{
    std::string name = info.param.parent_path().filename().string() + "_";
    for (const char c : info.param.filename().string()) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(FUZZ_TARGET, KeptInput, ::testing::ValuesIn(keptInputs()), testName);

} // namespace
