// The C++ half of the peer check. "dump DIR" writes every filled record and
// every call's arguments and reply outcomes; "check DIR" reads the files the
// Python peer wrote under the same names and compares them with the fill.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#define JUMA_FILL_DEFINITIONS
#include "juma_calls_fill.h"
#include "juma_client_fill.h"
#include "juma_fill.h"

using namespace jandrove::juma::juma_test;

namespace {

std::string recordFile(const std::string& dir, const RecordCase& c)
{
    return dir + "/rec." + c.name + ".bin";
}

std::string callFile(const std::string& dir, const CallCase& c, const std::string& what)
{
    return dir + "/call." + c.service + "." + c.call + "." + what + ".bin";
}

// The client's whole messages: its request, and the replies it reads.
std::string clientFile(const std::string& dir, const ClientCase& c, const std::string& what)
{
    return dir + "/client." + c.service + "." + c.call + "." + what + ".bin";
}

bool save(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

bool load(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

int dump(const std::string& dir)
{
    int failures = 0;
    for (const RecordCase& c : allRecords())
        failures += !save(recordFile(dir, c), c.filledBytes());
    for (const ClientCase& c : allClientCalls())
        failures += !save(clientFile(dir, c, "request"), c.requestBytes());
    for (const CallCase& c : allCalls()) {
        failures += !save(callFile(dir, c, "args"), c.argsBytes());
        for (std::size_t i = 0; i < c.outcomes.size(); ++i)
            failures += !save(callFile(dir, c, c.outcomeNames[i]), c.resultBytes(c.outcomes[i]));
    }
    return failures;
}

int check(const std::string& dir)
{
    int failures = 0;
    int checked = 0;
    auto verify = [&](const std::string& path, auto&& test) {
        std::string bytes;
        bool ok = false;
        try {
            ok = load(path, bytes) && test(bytes);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), e.what());
        }
        ++checked;
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "mismatch: %s\n", path.c_str());
        }
    };
    for (const RecordCase& c : allRecords())
        verify(recordFile(dir, c), c.check);
    for (const CallCase& c : allCalls()) {
        verify(callFile(dir, c, "args"), c.checkArgs);
        for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
            const int outcome = c.outcomes[i];
            verify(callFile(dir, c, c.outcomeNames[i]), [&](const std::string& bytes) {
                return c.checkPresult(bytes, outcome) && c.checkResult(bytes, outcome);
            });
        }
    }
    const auto& clients = allClientCalls();
    for (std::size_t i = 0; i < clients.size(); ++i) {
        const ClientCase& c = clients[i];
        const CallCase& r = allCalls()[i];
        for (std::size_t k = 0; k < r.outcomes.size(); ++k) {
            const int outcome = r.outcomes[k];
            verify(clientFile(dir, c, r.outcomeNames[k]),
                   [&](const std::string& bytes) { return c.receive(bytes) == outcome; });
        }
    }
    std::printf("checked %d files, %d mismatches\n", checked, failures);
    return failures;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s dump|check DIR\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "dump")
        return dump(argv[2]) ? 1 : 0;
    if (mode == "check")
        return check(argv[2]) ? 1 : 0;
    return 2;
}
