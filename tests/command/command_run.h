// Runs the orv-tle command as a program on files of the running test.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#ifndef ORV_TLE_COMMAND
#error "ORV_TLE_COMMAND must name the orv-tle program"
#endif
#ifndef ORV_TLE_TEST_TMP
#error "ORV_TLE_TEST_TMP must name a folder for the tests' files"
#endif

struct CommandRun {
    int exit_status = -1;
    std::string out, err;
};

inline std::string slurp(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Files of the running test, named after the program and the test: CTest
// runs tests in parallel.
inline std::string temp_path(const std::string& name)
{
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(t->test_suite_name()) + "." + t->name();
    for (char& c : prefix)
        if (c == '/') c = '_';
    return std::string(ORV_TLE_TEST_TMP) + "/" + ORV_TLE_TEST_PROGRAM + "." + prefix + "." + name;
}

inline std::string write_file(const std::string& name, const std::string& content)
{
    const std::string path = temp_path(name);
    std::ofstream f(path, std::ios::binary);
    f << content;
    return path;
}

// The command with `args`, its exit status and both output streams.
inline CommandRun run(const std::string& args)
{
    const std::string out = temp_path("run.out"), err = temp_path("run.err");
    const std::string command =
        std::string("\"") + ORV_TLE_COMMAND + "\" " + args + " >\"" + out + "\" 2>\"" + err + "\"";
    const int raw = std::system(command.c_str());
    CommandRun r;
    r.exit_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

// The fields of `s` between separators `sep` (a trailing one ends an empty field).
inline std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) parts.push_back(part);
    if (!s.empty() && s.back() == sep) parts.push_back("");
    return parts;
}

// The lines of `s`, without their line ends.
inline std::vector<std::string> lines_of(const std::string& s)
{
    std::vector<std::string> lines = split(s, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Rows of CSV without quoted cells, header first: the cells of each line.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& text)
{
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines_of(text)) rows.push_back(split(line, ','));
    return rows;
}
