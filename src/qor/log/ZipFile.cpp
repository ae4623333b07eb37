#include "qor/log/ZipFile.h"

#include "base/Error.h"
#include "base/archive/ZipWriter.h"
#include "base/io/File.h"
#include "base/io/Path.h"
#include "engine/core/Clock.h"
#include "qor/common/D.h"

using namespace Base;

namespace Qor::Log {

bool ZipFile::Zip(const std::string& fileName, const std::string& zipFileName, int compressLevel,
                  bool autoDeleted) {
    if (!FileExists(fileName))
        return false;
    try {
        ZipWriter archive;
        archive.SetTime(DateTime::Local(Engine::Clock::Now()));
        archive.AddFile(FileName(fileName), fileName, compressLevel);
        archive.Save(zipFileName);
        if (autoDeleted)
            DeleteFile(fileName);
        return true;
    } catch (const IoError& error) {
        QOR_LOG(D::cGlobal, "name: {0}, msg: {1}", fileName, error.Message());
    } catch (...) {
        D::Error("name: " + fileName + ", msg: " + MessageOf());
    }
    return false;
}

} // namespace Qor::Log
