#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

// The README's code is the examples' code: a block that names an example file
// on its first line ("// examples/plot/PlotWindow.cpp") shows that file as it
// is, so what a reader copies is what CI compiles and runs.
namespace {

std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each C++ block of the README whose first line names a file under
// examples/, by that name, with the rest of the block.
std::map<std::string, std::string> ExampleBlocks(const std::string& readme) {
    std::map<std::string, std::string> blocks;
    const std::string opening = "```cpp\n// examples/";
    for (std::size_t at = readme.find(opening); at != std::string::npos; at = readme.find(opening, at + 1)) {
        const std::size_t nameStart = at + opening.size() - std::string("examples/").size();
        const std::size_t nameEnd = readme.find('\n', nameStart);
        const std::size_t closing = readme.find("```\n", nameEnd);
        if (nameEnd == std::string::npos || closing == std::string::npos) break;
        blocks[readme.substr(nameStart, nameEnd - nameStart)] = readme.substr(nameEnd + 1, closing - nameEnd - 1);
    }
    return blocks;
}

TEST(ReadmeCode, EachBlockNamingAnExampleFileIsThatFileAsItIs) {
    const std::map<std::string, std::string> blocks = ExampleBlocks(ReadWhole(QV8_SOURCE_DIR "/README.md"));
    for (const char* shown : {"examples/plot/PlotWindow.h", "examples/plot/PlotWindow.cpp", "examples/plot/main.cpp",
                              "examples/panels/PanelsWindow.h", "examples/panels/PanelsWindow.cpp",
                              "examples/gdiplus/GdiplusWindow.h", "examples/gdiplus/GdiplusWindow.cpp"}) {
        EXPECT_TRUE(blocks.count(shown)) << "the README shows no block of " << shown;
    }
    for (const auto& [name, code] : blocks) {
        SCOPED_TRACE(name);
        const std::string file = ReadWhole(QV8_SOURCE_DIR "/" + name);
        ASSERT_FALSE(file.empty()) << "no such example file";
        EXPECT_EQ(code, file);
    }
}

}  // namespace
