/*
 * Builds a ZIP of the given files in a server folder and reports the name, length and MD5 that
 * Description joins into one line. Write checks the version text and the file list first,
 * registers every entry with libzip, and closes the archive, which is when the data is read,
 * compressed and written. Only then can the length and the digest be taken, since both describe
 * the finished file. Failures are thrown as std::runtime_error, and smart pointers release the
 * open handles on the way out.
 */
#include "tools/vornel/InstallPackageWriter.h"

#include <openssl/evp.h>
#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/core/FileUtil.h"

namespace vornel::tools {

namespace {

// 1980-01-01 00:00:00 in the archive's DOS fields (the earliest they hold), whatever the local time zone.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
constexpr zip_uint32_t kFileMode = 0100644;  // a regular file, rw-r--r--

// Drops an archive without writing it. Every throw between zip_open and a successful zip_close
// ends here.
struct ArchiveDiscard {
    void operator()(zip_t* z) const { zip_discard(z); }
};

std::string ArchiveError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

}  // namespace

bool InstallPackageWriter::IsVersionText(std::string_view version) {
    // The version becomes part of a file name and of the "#"-separated description, so neither a
    // path separator nor "#" may pass.
    if (version.empty() || version.size() > kMaxVersionLength || version.front() == '.') return false;
    for (char c : version) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::string InstallPackageWriter::FileName(const std::string& version) { return "installPackage-" + version + ".zip"; }

// A 2048-byte package of version 1.2 gives "1#installPackage-1.2.zip#2048#" followed by the
// digest. Length and MD5 must come from the written file, as Write fills them in.
std::string InstallPackageWriter::Description(const Package& package) {
    return "1#" + package.FileName + "#" + std::to_string(package.Length) + "#" + package.MD5;
}

std::string InstallPackageWriter::FileMD5(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("cannot start an MD5 digest");
    std::vector<unsigned char> buffer(1 << 20);
    // A return of 0 means either the end of the file or a read error; the ferror check after the
    // loop tells them apart, so a partly read file never yields a digest.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get()))
        if (EVP_DigestUpdate(ctx.get(), buffer.data(), n) != 1) throw std::runtime_error("MD5 digest failed");
    if (std::ferror(in.get())) throw std::runtime_error("cannot read " + path);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) throw std::runtime_error("MD5 digest failed");
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0xA7 becomes "a7" and a leading zero is kept.
        hex += digits[digest[i] >> 4];
        hex += digits[digest[i] & 0xF];
    }
    return hex;
}

InstallPackageWriter::Package InstallPackageWriter::Write(const std::vector<File>& files, const std::string& version,
                                                          const std::string& folder) {
    if (!IsVersionText(version)) throw std::runtime_error("install package: unusable version text '" + version + "'");
    if (files.empty()) throw std::runtime_error("install package: no files to put in it");
    Package package;
    package.FileName = FileName(version);
    const std::string path = FileUtil::Join(folder, package.FileName);
    std::string error;
    if (!FileUtil::CreateFolders(folder, &error)) throw std::runtime_error(error);
    int code = 0;
    // ZIP_TRUNCATE ignores the entries of an existing archive of this name, so none from an
    // earlier run are carried over.
    std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        const std::string why = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw std::runtime_error("cannot create " + path + ": " + why);
    }
    for (const File& file : files) {
        zip_error_t e;
        zip_error_init(&e);
        // The file is read when the archive is written, so nothing is held in memory meanwhile.
        zip_source_t* source = zip_source_file_create(file.path.c_str(), 0, -1, &e);
        if (!source) {
            const std::string why = zip_error_strerror(&e);
            zip_error_fini(&e);
            throw std::runtime_error("install package: cannot read " + file.path + ": " + why);
        }
        zip_error_fini(&e);
        // On success the archive owns the source; on failure it is still ours and has to be freed.
        // Without ZIP_FL_OVERWRITE a second entry of the same name is an error, not a replacement.
        const zip_int64_t index = zip_file_add(archive.get(), file.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw std::runtime_error("install package: cannot add " + file.name + ": " + ArchiveError(archive.get()));
        }
        const auto i = static_cast<zip_uint64_t>(index);
        // The fixed time stamp replaces the file's own modification time, which would make the
        // archive differ between runs. ZIP keeps the Unix mode in the upper 16 bits of the
        // external attributes, hence the shift: octal 0100644 is 0x81A4 and is stored as
        // 0x81A40000.
        if (zip_file_set_dostime(archive.get(), i, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive.get(), i, 0, ZIP_OPSYS_UNIX, kFileMode << 16) != 0 ||
            zip_set_file_compression(archive.get(), i, ZIP_CM_DEFLATE, 9) != 0)
            throw std::runtime_error("install package: cannot describe " + file.name + ": " +
                                     ArchiveError(archive.get()));
    }
    // The sources are read here, so a file that became unreadable after it was added is reported
    // as a failure to write the package. A failed close leaves the archive allocated, and
    // ArchiveDiscard then frees it.
    if (zip_close(archive.get()) != 0)
        throw std::runtime_error("cannot write " + path + ": " + ArchiveError(archive.get()));
    archive.release();  // closed: zip_close freed it

    std::error_code ec;
    const std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot read " + path + ": " + ec.message());
    // A package of exactly 2147483647 bytes still passes; one byte more throws, and the archive
    // already written stays in the folder.
    if (length > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::runtime_error("the install package " + path + " is " + std::to_string(length) +
                                 " bytes; its description holds at most 2147483647");
    package.Length = static_cast<std::int64_t>(length);
    package.MD5 = FileMD5(path);
    return package;
}

}  // namespace vornel::tools
