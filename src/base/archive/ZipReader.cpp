/*
 * Reads entries from a ZIP archive that libzip has opened from a file or from memory. ZipReader
 * forwards to a shared Archive, so its copies use the same handle and mutex. Reading an entry goes
 * from Facts to Fetch, which copies the raw bytes under the lock; inflating and checking them
 * happens without it. Facts, Find and Fetch take the lock themselves, and the mutex is not
 * recursive, so none of them may be called while it is held.
 */
#include "base/archive/ZipReader.h"

#include "base/Error.h"
#include "base/ScopeExit.h"
#include "base/archive/Deflate.h"
#include "base/crypto/Digest.h"
#include "base/io/File.h"

#include <fmt/format.h>
#include <zip.h>

#include <mutex>

namespace Base {

/// libzip serves one thread at a time, so it only fetches bytes; they are inflated outside the lock.
class ZipReader::Archive {
public:
    template <class MakeSource>
    Archive(std::string name, std::uint64_t size, MakeSource makeSource, SharedBytes memory = nullptr)
        : m_Name(std::move(name)), m_Size(size), m_Memory(std::move(memory)) {
        if (size == 0) // libzip would take it for a new archive.
            Refuse("it is empty");
        zip_error_t error;
        zip_error_init(&error);
        const ScopeExit release([&] { zip_error_fini(&error); });
        zip_source_t* source = makeSource(&error);
        m_Zip.reset(source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr);
        if (!m_Zip) {
            // A successful open takes over the source; after a failure it still belongs to this
            // code. Fail throws, and the guard above then releases the error.
            zip_source_free(source);
            Fail(&error);
        }
        m_Count = static_cast<std::size_t>(zip_get_num_entries(m_Zip.get(), 0));
    }

    std::size_t Count() const { return m_Count; }

    zip_stat_t Facts(std::size_t index) {
        // The count does not change after construction, so it is read without the lock.
        if (index >= m_Count)
            throw IndexError(fmt::format("There is no entry {} in {}.", index, m_Name));
        const std::lock_guard lock(m_Mutex);
        zip_stat_t facts;
        if (zip_stat_index(m_Zip.get(), index, 0, &facts) != 0)
            Fail(zip_get_error(m_Zip.get()));
        return facts;
    }

    std::optional<std::size_t> Find(const std::string& name) {
        const std::lock_guard lock(m_Mutex);
        const zip_int64_t index = zip_name_locate(m_Zip.get(), name.c_str(), 0);
        return index < 0 ? std::nullopt : std::optional(static_cast<std::size_t>(index));
    }

    Bytes Read(std::size_t index) {
        const zip_stat_t facts = Facts(index);
        if (facts.comp_method != ZIP_CM_STORE && facts.comp_method != ZIP_CM_DEFLATE)
            Refuse("an entry is neither stored nor deflated");
        Bytes bytes = Fetch(facts);
        // The claimed size serves as the limit: more content throws in Inflate, and less fails the
        // comparison below.
        if (facts.comp_method == ZIP_CM_DEFLATE)
            bytes = Detail::Inflate(bytes, Detail::Framing::Raw, facts.size);
        if (bytes.size() != facts.size || Crc32(bytes) != facts.crc)
            Refuse("an entry does not match its size or checksum");
        return bytes;
    }

private:
    Bytes Fetch(const zip_stat_t& facts) {
        // The claim is checked before memory is taken for it: in an archive of 1,000 bytes, an
        // entry that claims 1,001 is refused.
        if (facts.comp_size > std::min<std::uint64_t>(m_Size, Bytes().max_size()))
            Refuse("an entry is larger than the archive");
        Bytes bytes(static_cast<std::size_t>(facts.comp_size));
        if (bytes.empty())
            return bytes;

        const std::lock_guard lock(m_Mutex);
        // The flag asks for the bytes as stored, so libzip does not inflate them; Read does that
        // and compares the checksum.
        zip_file_t* entry = zip_fopen_index(m_Zip.get(), facts.index, ZIP_FL_COMPRESSED);
        if (!entry)
            Fail(zip_get_error(m_Zip.get()));
        // Declared after the lock, so the entry is closed while the lock is still held.
        const ScopeExit close([&] { zip_fclose(entry); });
        const zip_int64_t count = zip_fread(entry, bytes.data(), bytes.size());
        if (count < 0)
            Fail(zip_file_get_error(entry));
        if (count != std::ssize(bytes))
            Refuse("an entry is cut short");
        return bytes;
    }

    [[noreturn]] void Fail(zip_error_t* error) const {
        const int code = zip_error_code_zip(error);
        // Only failures to open or read become I/O errors; other codes are reported as bad data.
        if (code == ZIP_ER_OPEN || code == ZIP_ER_READ)
            throw IoError::FromErrno("Cannot read " + m_Name, zip_error_code_system(error));
        Refuse(zip_error_strerror(error));
    }

    [[noreturn]] void Refuse(std::string_view reason) const {
        throw InvalidDataError(fmt::format("Cannot unpack {}: {}", m_Name, reason));
    }

    const std::string m_Name;
    const std::uint64_t m_Size;
    const SharedBytes m_Memory; // Keeps alive what an archive in memory reads from.
    std::size_t m_Count = 0;
    std::mutex m_Mutex;
    // Declared last and so destroyed first, before the memory that its source may read from.
    // Discarding closes the archive without writing.
    std::unique_ptr<zip_t, decltype(&zip_discard)> m_Zip{nullptr, zip_discard};
};

ZipReader ZipReader::FromFile(const std::string& path) {
    return ZipReader(std::make_shared<Archive>(path, FileSize(path), [&](zip_error_t* error) {
        return zip_source_file_create(path.c_str(), 0, -1, error);
    }));
}

ZipReader ZipReader::FromMemory(SharedBytes bytes) {
    const ByteView view = Require(bytes, "The archive's content");
    // The view stays valid when `bytes` is moved below, as only the pointer changes hands. The 0
    // tells libzip not to free the buffer.
    const auto makeSource = [&](zip_error_t* error) {
        return zip_source_buffer_create(view.data(), view.size(), 0, error);
    };
    return ZipReader(std::make_shared<Archive>("the archive", view.size(), makeSource, std::move(bytes)));
}

ZipReader ZipReader::FromMemory(Bytes bytes) {
    return FromMemory(std::make_shared<const Bytes>(std::move(bytes)));
}

std::size_t ZipReader::Count() const {
    return m_Archive->Count();
}

ZipEntry ZipReader::Entry(std::size_t index) const {
    const zip_stat_t facts = m_Archive->Facts(index);
    return {facts.name, facts.size};
}

std::optional<std::size_t> ZipReader::Find(std::string_view name) const {
    // c_str() would end at a null character, so "a", a null and "b" would find the entry "a".
    return name.find('\0') == name.npos ? m_Archive->Find(std::string(name)) : std::nullopt;
}

Bytes ZipReader::Read(std::size_t index) const {
    return m_Archive->Read(index);
}

Bytes ZipReader::Read(std::string_view name) const {
    if (const auto index = Find(name))
        return Read(*index);
    throw KeyNotFoundError(fmt::format("The archive has no entry \"{}\".", name));
}

} // namespace Base
