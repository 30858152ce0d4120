// The developer file library: path splitting, wildcard matching, the edit
// tree, files through the console's host-file interface and directory scans
// (which the host cannot list, so every scan ends with its open error).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/debug/CDebugEdit.h"
#include "game/debug/eeFile.h"
#include "game/debug/eeFindFile.h"

namespace DebugFileLibraryCases {

// Checks path splitting, wildcard matching, directory scans, the edit tree and host files through
// fixed inputs and their expected results. Splitting and matching work on text alone, while a scan
// stores its specifications first and then stops at the directory open, which leaves an error text
// and empty result lists to look at. The file case writes five bytes and reads the same file back,
// so its first object must be closed before the second one opens. Many refusals are checked twice,
// by the return value and by the error text left in the object.
struct SplitCase {
    const char* path;
    const char* drive;
    const char* dir;
    const char* title;
    const char* ext;
};

TEST(FileSplitPath, SplitsDriveDirectoryTitleAndExtension) {
    const SplitCase cases[] = {
        {"host0:data\\sub\\file.bin", "host0:", "data\\sub/", "file", ".bin"},
        {"mc0:file.bin", "mc0:", "", "mc0:file", ".bin"},  // the title keeps the drive
        {"dir.d/file", "", "dir.d/", "", ".d/file"},          // the dot is the path's last
        {"a/b/c", "", "a/b/", "c", ""},
        {"/root.txt", "", "", "root", ".txt"},
        {"", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        char drive[EE_FILE_PART_MAX], dir[EE_FILE_PART_MAX], title[EE_FILE_PART_MAX], ext[EE_FILE_PART_MAX];
        EXPECT_TRUE(FileSplitPath(c.path, drive, dir, title, ext)) << c.path;
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(title, c.title) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    // Parts the caller does not want may be null; the title is still filled.
    char title[EE_FILE_PART_MAX];
    EXPECT_TRUE(FileSplitPath("x/name.e", nullptr, nullptr, title, nullptr));
    EXPECT_STREQ(title, "name");
    CFileName name("host0:data\\sub\\file.bin");
    EXPECT_TRUE(name.Split());
    // The joined forms are built from the same parts: host0: plus data\sub/, and file plus .bin.
    EXPECT_EQ(name.m_drive_dir, "host0:data\\sub/");
    EXPECT_EQ(name.m_title_ext, "file.bin");
}

TEST(FileSplitPath, RefusesPathsAndPartsTooLongForItsBuffers) {
    // The buffers start as "x", so the empty title after the first refusal was written by the call
    // and is not left over.
    char drive[EE_FILE_PART_MAX] = "x", dir[EE_FILE_PART_MAX] = "x", title[EE_FILE_PART_MAX] = "x",
         ext[EE_FILE_PART_MAX] = "x";
    const std::string long_path(EE_FILE_PATH_MAX, 'a');
    EXPECT_FALSE(FileSplitPath(long_path.c_str(), drive, dir, title, ext));
    EXPECT_STREQ(title, "");
    const std::string long_title = "d/" + std::string(EE_FILE_PART_MAX, 't');
    // The whole path must fit here, or the refusal below would come from the path limit and say
    // nothing about the part limit.
    ASSERT_LT(long_title.size(), static_cast<size_t>(EE_FILE_PATH_MAX));
    EXPECT_FALSE(FileSplitPath(long_title.c_str(), drive, dir, title, ext));
    EXPECT_STREQ(dir, "") << "no part is given when one does not fit";
    EXPECT_STREQ(title, "");
    // One character less leaves just enough room for the terminator, so this is the longest title
    // accepted.
    const std::string fits = "d/" + std::string(EE_FILE_PART_MAX - 1, 't');
    EXPECT_TRUE(FileSplitPath(fits.c_str(), drive, dir, title, ext));
    EXPECT_EQ(std::strlen(title), static_cast<size_t>(EE_FILE_PART_MAX - 1));
    EXPECT_FALSE(FileSplitPath(nullptr, drive, dir, title, ext));
}

TEST(FindFileSpec, MatchesWildcardsAsTheScannerDoes) {
    struct Case {
        const char* name;
        const char* spec;
        bool match;
    };
    // Text before a star may sit anywhere in the name, which is why ab*.txt takes xxabyy.txt.
    // Extensions and whole names compare without regard to case, and the two dot entries match no
    // wildcard here.
    const Case cases[] = {
        {"README.TXT", "readme.*", true},
        {"notes.TXT", "*.txt", true},
        {"xxabyy.txt", "ab*.txt", true},
        {"xxAByy.txt", "ab*.txt", false},  // the prefix keeps its case
        {"pack.tar.gz", "*.tar.gz", true},
        {"pack.gz", "*.tar.gz", false},
        {"any.thing", "*", true},
        {"any.thing", "*.*", true},
        {"Exact.Name", "exact.name", true},
        {"other.txt", "readme.*", false},
        {"notes.txt", "*.bin", false},
        {".", "*", false},
        {"..", "*.*", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFindFile::IsMatchSpec(c.name, c.spec), c.match) << c.name << " against " << c.spec;
    }
    // A name that fills the part size leaves no room for its terminator and is refused even by a
    // lone star.
    const std::string long_name(EE_FILE_PART_MAX, 'n');
    EXPECT_FALSE(CFindFile::IsMatchSpec(long_name.c_str(), "*"));
    std::string long_spec(EE_FILE_PART_MAX + 1, 'x');
    long_spec.back() = '*';
    EXPECT_FALSE(CFindFile::IsMatchSpec("a.txt", long_spec.c_str()));
}

TEST(FindFileSpec, SplitsSpecificationListsAtBars) {
    CFindFile find;
    // The empty field between the two bars is dropped, so four fields give three entries.
    EXPECT_TRUE(find.AnalyzeSpec("a|b||c"));
    EXPECT_EQ(find.Specs(), (std::vector<std::string>{"a", "b", "c"}));
    // A bar at the very start leaves the list empty, so "a" is not taken, yet the call succeeds
    // and the earlier entries are gone.
    EXPECT_TRUE(find.AnalyzeSpec("|a"));
    EXPECT_TRUE(find.Specs().empty());
    EXPECT_TRUE(find.SetFileSpec("x"));
    EXPECT_FALSE(find.AnalyzeSpec(nullptr));
    EXPECT_EQ(find.Specs(), (std::vector<std::string>{"x"})) << "a null text keeps the list";
    // One field that is too long empties the whole list, including the "a" that would have fitted.
    const std::string too_long = "a|" + std::string(EE_FILE_PART_MAX, 's');
    EXPECT_FALSE(find.AnalyzeSpec(too_long.c_str()));
    EXPECT_TRUE(find.Specs().empty());
    EXPECT_NE(find.Error().find("too long"), std::string::npos) << find.Error();
}

TEST(FindFileScan, EveryScanFailsWithTheDirectoryOpenText) {
    CFindFile find;
    const std::string expected = std::string(std::strerror(1)) + ":host0:data";
    EXPECT_FALSE(find.Scan("host0:data", "*.bin|*.dat"));
    EXPECT_EQ(find.Error(), expected);
    // The list is split and stored before the directory is opened, so both specifications outlive
    // the failure.
    EXPECT_EQ(find.Specs().size(), 2u);
    EXPECT_TRUE(find.Entries().empty());
    EXPECT_TRUE(find.Files().empty());
    EXPECT_TRUE(find.Subdirectories().empty());
    EXPECT_TRUE(find.Directories().empty());
    // Without arguments the scan repeats with the stored directory and specifications, hence the
    // same error text.
    EXPECT_FALSE(find.Scan());
    EXPECT_EQ(find.Error(), expected);
    find.Clear();
    EXPECT_TRUE(find.Error().empty());
    EXPECT_TRUE(find.Directory().empty());
    EXPECT_TRUE(find.Specs().empty());
    // This directory is refused for its length, with a different error from the failed open above.
    EXPECT_FALSE(find.Scan(std::string(EE_FILE_PATH_MAX, 'd').c_str(), "*"));
    EXPECT_NE(find.Error().find("too long"), std::string::npos);

    sce_dirent a{}, b{}, dir{};
    std::strcpy(a.d_name, "ABC");
    std::strcpy(b.d_name, "abc");
    // Names order by character code: 'A' is 0x41 and 'a' is 0x61, so ABC comes before abc.
    EXPECT_TRUE(IsDirentNameLess(a, b));
    EXPECT_FALSE(IsDirentNameLess(b, a));
    dir.d_stat.st_mode = 0x11FF;
    EXPECT_TRUE(CFindFile::IsDirectory(dir));
    EXPECT_FALSE(CFindFile::IsDirectory(a));
}

TEST(EditTree, ChildrenAreFoundByNameAndIndexAndOwned) {
    CEditRoot root;
    // A root with no parent is its own parent, so a walk up the tree has to stop there and not
    // wait for null.
    EXPECT_EQ(root.Parent(), &root);
    EXPECT_TRUE(root.Create("tools"));
    EXPECT_EQ(root.Name(), "tools");
    EXPECT_STREQ(root.TypeString(), "Root");
    EXPECT_FALSE(root.IsItem());
    EXPECT_EQ(root.ValueString(), nullptr);
    EXPECT_EQ(root.TypeInfo(), typeid(void));
    CEditRoot* first = root.AddRoot("light %d", 1);
    root.AddRoot("fog");
    // Duplicate names are allowed. The index given to GetObject counts children of that name, so
    // this one is index 1 although fog stands between the two.
    CEditRoot* second = root.AddRoot("light %d", 1);
    EXPECT_EQ(first->Parent(), &root);
    EXPECT_EQ(root.GetObject("light 1", 0), first);
    EXPECT_EQ(root.GetObject("light 1", 1), second);
    EXPECT_EQ(root.GetObject("light 1", 2), nullptr);
    EXPECT_EQ(root.GetObject("light", 0), nullptr);  // names compare whole
    const std::string long_name(400, 'n');
    // The formatted name is cut to 255 characters instead of being refused.
    EXPECT_EQ(root.AddRoot("%s", long_name.c_str())->Name().size(), 255u);
    root.Clear();
    EXPECT_TRUE(root.Children().empty());
}

TEST(ConsoleFile, WritesReadsAndRefusesWhatItCannotOpen) {
    {
        CFile file;
        ASSERT_TRUE(file.Open("host0:debugfile/out.bin", EE_FILE_WRITE | EE_FILE_CREATE)) << file.Error();
        EXPECT_TRUE(file.Write("hello", 5));
        EXPECT_FALSE(file.Write("", 0)) << "nothing written";
        EXPECT_EQ(file.GetFilePath(), "host0:debugfile/out.bin");
        EXPECT_EQ(file.GetFileName(), "out.bin");
        EXPECT_EQ(file.GetFileTitle(), "out");
    }  // closed by the destructor
    CFile file;
    ASSERT_TRUE(file.Open("host0:debugfile/out.bin", EE_FILE_READ)) << file.Error();
    EXPECT_EQ(file.Seek(2, 0), 2);
    // Asking for the length must leave the position at 2, so the read that follows returns bytes 2
    // to 4 of hello.
    EXPECT_EQ(file.GetLength(), 5);
    char text[8] = {};
    EXPECT_EQ(file.Read(text, 3), 3) << "the position was kept";
    EXPECT_STREQ(text, "llo");
    EXPECT_EQ(file.SeekToBegin(), 0);
    EXPECT_EQ(file.SeekToEnd(), 5);
    file.Close();
    // A second close on the same object must do no harm.
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    // Reading a closed file gives a negative count and the same error text as a failed open.
    EXPECT_LT(file.Read(text, 1), 0);
    EXPECT_EQ(file.Error(), std::strerror(1));

    CFile missing;
    EXPECT_FALSE(missing.Open("host0:debugfile/absent.bin", EE_FILE_READ));
    EXPECT_EQ(missing.Error(), std::strerror(1));
    EXPECT_EQ(missing.GetFilePath(), "") << "the path is kept only on success";
    // The file exists, so these access values fail for what they ask and not for a missing file.
    for (int access : {2, 3}) {
        CFile both;
        EXPECT_FALSE(both.Open("host0:debugfile/out.bin", access));
        EXPECT_NE(both.Error().find("unsupported access"), std::string::npos) << both.Error();
        EXPECT_FALSE(both.IsOpen());
    }
    CFile long_path;
    EXPECT_FALSE(long_path.Open(("host0:" + std::string(EE_FILE_PATH_MAX, 'p')).c_str(), EE_FILE_WRITE));
    EXPECT_NE(long_path.Error().find("too long"), std::string::npos);

    CStdioFile lines;
    // This object was never opened; the write must return and the read must give null.
    lines.WriteString("x");
    EXPECT_EQ(lines.ReadString(text, sizeof text), nullptr);
    // OnError formats and stores the text and returns false, so a failing method can return its
    // result directly.
    EXPECT_FALSE(lines.OnError("%s %d", "code", 7));
    EXPECT_EQ(lines.Error(), "code 7");
}

}  // namespace DebugFileLibraryCases
