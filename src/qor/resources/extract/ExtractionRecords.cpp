/*
 * Turns the extraction records into a flat binary form and back. A list is stored as its count
 * followed by its elements, and nothing in the stream names a field, so the `Read` and `Write` of
 * a type must handle the same fields in the same order.
 */
#include "qor/resources/extract/ExtractionRecords.h"

#include <algorithm>

using namespace Base;

namespace Qor::ResourceManagement {
namespace {

// Earlier elements of `records` stay in front of those read. A record joins the list once it has
// been read in full, so a read that throws leaves the complete ones before it.
template <class Record>
void AppendRecords(BinaryReader& reader, std::vector<Record>& records) {
    for (auto left = reader.Read<std::int32_t>(); left > 0; --left) {
        Record record;
        record.Read(reader);
        records.push_back(std::move(record));
    }
}

template <class Record>
void WriteRecords(BinaryWriter& writer, const std::vector<Record>& records) {
    writer.WriteCount(records.size());
    for (const Record& record : records)
        record.Write(writer);
}

// Cleared before the count is read, so even a failure there leaves an empty list rather than old
// texts.
void ReadTexts(BinaryReader& reader, std::vector<std::string>& texts) {
    texts.clear();
    for (auto left = reader.Read<std::int32_t>(); left > 0; --left)
        texts.push_back(reader.ReadText());
}

void WriteTexts(BinaryWriter& writer, const std::vector<std::string>& texts) {
    writer.WriteCount(texts.size());
    for (const std::string& text : texts)
        writer.WriteText(text);
}

} // namespace

void BundleHash::Read(BinaryReader& reader) {
    name = reader.ReadText();
    hash = reader.ReadText();
}

void BundleHash::Write(BinaryWriter& writer) const {
    writer.WriteText(name);
    writer.WriteText(hash);
}

// Looks at names alone: a bundle recorded with an older hash still counts.
bool BundleHashes::Contains(std::string_view bundleName) const {
    return std::ranges::count(hashes, bundleName, &BundleHash::name) > 0;
}

void BundleHashes::Read(BinaryReader& reader) {
    AppendRecords(reader, hashes);
}

void BundleHashes::Write(BinaryWriter& writer) const {
    WriteRecords(writer, hashes);
}

void BundleAssetPattern::Read(BinaryReader& reader) {
    bundleName = reader.ReadText();
    ReadTexts(reader, extensions);
}

void BundleAssetPattern::Write(BinaryWriter& writer) const {
    writer.WriteText(bundleName);
    WriteTexts(writer, extensions);
}

void BundleTextAssetExtractPatterns::Read(BinaryReader& reader) {
    AppendRecords(reader, patterns);
    ReadTexts(reader, assets);
}

void BundleTextAssetExtractPatterns::Write(BinaryWriter& writer) const {
    WriteRecords(writer, patterns);
    WriteTexts(writer, assets);
}

} // namespace Qor::ResourceManagement
