// Extraction of a 2,000-entry package through ZipExtractor (checked names, temporary file, CRC-32, rename)
// and through ZipPackage, against plain libzip extraction (zip_fopen_index + fwrite) of the same archive in
// the same run. Every iteration extracts into an empty folder; removing it is not timed.
#include <benchmark/benchmark.h>

#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "src/hotupdate/install/ZipExtractor.h"
#include "src/hotupdate/install/ZipPackage.h"

namespace {

namespace fs = std::filesystem;
using vornel::game::ZipExtractor;
using vornel::game::ZipPackage;

constexpr int kEntries = 2000;

// Text-like content that compresses about as well as scripts and tables do.
std::string Content(int index, std::size_t size) {
    static const char* const kWords[] = {"local ", "function ", "return ", "self.", "end\n", "if ", "then ",
                                         "value", "= ", "nil ", "table.insert(", ") ", "0x", "name", "\"text\" "};
    std::string s;
    s.reserve(size + 16);
    std::uint32_t x = static_cast<std::uint32_t>(index) * 2654435761u + 1;
    while (s.size() < size) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s += kWords[x % 15];
        if (x % 7 == 0) s += std::to_string(x % 1000);
    }
    s.resize(size);
    return s;
}

struct Fixture {
    fs::path dir;
    std::string archive;
    std::int64_t totalBytes = 0;

    Fixture() {
        dir = fs::temp_directory_path() / ("vornel-bench-zip-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        archive = (dir / "package.zip").string();
        int code = 0;
        zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        if (!za) std::abort();
        for (int i = 0; i < kEntries; ++i) {
            // Sizes from 512 bytes to 64 KiB, most of them small, in 40 folders two levels deep.
            const std::size_t size = 512u << (static_cast<unsigned>(i * 7) % 8);
            const std::string data = Content(i, size);
            totalBytes += static_cast<std::int64_t>(size);
            void* copy = std::malloc(size);
            std::memcpy(copy, data.data(), size);
            zip_source_t* src = zip_source_buffer(za, copy, size, 1);
            const std::string name = "Assets/group" + std::to_string(i % 8) + "/set" + std::to_string(i % 5) +
                                     "/file" + std::to_string(i) + ".bytes";
            if (!src || zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) std::abort();
        }
        if (zip_close(za) != 0) std::abort();
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    std::string Target() const { return (dir / "out").string(); }
    void ClearTarget() const { fs::remove_all(dir / "out"); }
};

const Fixture& TheFixture() {
    static Fixture f;
    return f;
}

// What a caller of libzip writes by hand: every entry opened by index and copied to its file with fwrite;
// folders are created as the names need them, and nothing is checked.
void PlainExtract(const std::string& archive, const std::string& target, std::vector<std::uint8_t>& buffer) {
    int code = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &code);
    if (!za) std::abort();
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(za, index, 0);
        const fs::path path = fs::path(target) / name;
        if (name[std::strlen(name) - 1] == '/') {
            fs::create_directories(path);
            continue;
        }
        fs::create_directories(path.parent_path());
        zip_file_t* zf = zip_fopen_index(za, index, 0);
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!zf || !out) std::abort();
        zip_int64_t got = 0;
        while ((got = zip_fread(zf, buffer.data(), buffer.size())) > 0)
            std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out);
        std::fclose(out);
        zip_fclose(zf);
    }
    zip_discard(za);
}

void SetCounters(benchmark::State& state) {
    const auto& f = TheFixture();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * f.totalBytes);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kEntries);
}

void BM_PlainLibzip(benchmark::State& state) {
    const auto& f = TheFixture();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearTarget();
        state.ResumeTiming();
        PlainExtract(f.archive, f.Target(), buffer);
    }
    SetCounters(state);
}

void BM_ZipExtractor(benchmark::State& state) {
    const auto& f = TheFixture();
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearTarget();
        state.ResumeTiming();
        ZipExtractor zip(f.archive);
        for (std::uint64_t i = 0; i < zip.Count(); ++i)
            if (zip.Extract(i, f.Target(), buffer) != ZipExtractor::Outcome::Written) std::abort();
    }
    SetCounters(state);
}

// The one-call extraction: the extractor's own buffer, a progress notification per entry (no event pool).
void BM_ZipPackage(benchmark::State& state) {
    const auto& f = TheFixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.ClearTarget();
        state.ResumeTiming();
        const auto result = ZipPackage::UnZIP(f.archive, f.Target());
        if (result.written != kEntries) std::abort();
    }
    SetCounters(state);
}

}  // namespace

// 1 KiB is the routine's copy buffer; 64 KiB is the extractor's own.
BENCHMARK(BM_PlainLibzip)->Arg(1024)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipExtractor)->Arg(1024)->Arg(64 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZipPackage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
