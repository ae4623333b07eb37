/*
 * Registers the download types with an assembly under fixed text names, so that they can be
 * reached by name. The names are separate from the C++ identifiers: renaming a member in C++
 * leaves its registered name as it was, while editing a string changes what callers must look up.
 */
#include "qor/resources/download/DownloadTypes.h"

#include "base/reflection/Registration.h"
#include "qor/resources/download/CacheWatcher.h"
#include "qor/resources/download/HashHelper.h"
#include "qor/resources/download/WebRequest.h"

namespace Qor::ResourceManagement {

void RegisterDownloadTypes(Base::Assembly& assembly) {
    // HResult::ToErrorCode yields only Unknown, Success and DiskFull; the other values have to be
    // set elsewhere.
    assembly.Enum<ErrorCode>("Qor.ResourceManagement.ErrorCode",
                             {{"Unknown", ErrorCode::Unknown},
                              {"Success", ErrorCode::Success},
                              {"DiskFull", ErrorCode::DiskFull},
                              {"IOException", ErrorCode::IOException},
                              {"UserCancel", ErrorCode::UserCancel},
                              {"DataProcessFailed", ErrorCode::DataProcessFailed}});

    // Target, Error, Code is also the order in which DownloadTask fills this struct by position.
    assembly.Struct<RetrieveResult>("Qor.ResourceManagement.RetrieveResult")
        .Field("Target", &RetrieveResult::Target)
        .Field("Error", &RetrieveResult::Error)
        .Field("Code", &RetrieveResult::Code);

    // The braces hold the parameter names. The file must exist for a useful digest, since a
    // missing one gives an empty text or 0.
    assembly.StaticClass<HashHelper>("Qor.ResourceManagement.HashHelper")
        .Method("GetMD5", &HashHelper::GetMD5, {"fileName"})
        .Method("GetSHA1", &HashHelper::GetSHA1, {"fileName"})
        .Method("GetCRC32", &HashHelper::GetCRC32, {"fileName"});

    // IsVersionCached goes through a lambda that fixes the call with one argument; DownloadTask
    // calls it with three.
    assembly.StaticClass<CacheWatcher>("Qor.ResourceManagement.CacheWatcher")
        .Property("Ready", &CacheWatcher::Ready)
        .Property("Valid", &CacheWatcher::Valid)
        .Method("Exists", &CacheWatcher::Exists, {"hash"})
        .Method("Contains", &CacheWatcher::Contains, {"hash"})
        .StaticMethod("IsVersionCached",
                      [](const std::string& hash) { return CacheWatcher::IsVersionCached(hash); }, {"hash"});

    // TimeOut is the one property here registered with a setter. The lambda around SendWebRequest
    // returns nothing, so a caller by name gets no result from it.
    assembly.Class<WebRequest>("Qor.ResourceManagement.WebRequest")
        .Field("Url", &WebRequest::Url)
        .Field("LocalPath", &WebRequest::LocalPath)
        .Field("Result", &WebRequest::Result)
        .Property("IsDone", &WebRequest::IsDone)
        .Property("IsPaused", &WebRequest::IsPaused)
        .Property("Progress", &WebRequest::Progress)
        .Property("Size", &WebRequest::Size)
        .Property("SpeedAvg", &WebRequest::SpeedAvg)
        .Property("TimeOut", &WebRequest::TimeOut, &WebRequest::SetTimeOut)
        .Method("Get", &WebRequest::Get, {"url", "localPath"})
        .Method("SendWebRequest", [](WebRequest& self) { self.SendWebRequest(); })
        .Method("Pause", &WebRequest::Pause)
        .Method("Resume", &WebRequest::Resume)
        .Method("Cancel", &WebRequest::Cancel)
        .Method("WaitForComplete", &WebRequest::WaitForComplete)
        .Method("Dispose", &WebRequest::Dispose);
}

} // namespace Qor::ResourceManagement
