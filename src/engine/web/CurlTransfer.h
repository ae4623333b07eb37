#pragma once

#include "engine/web/HttpTransfer.h"

struct curl_slist;

namespace Engine {

/// libcurl's side of one transfer, which is part of `multi` while this lives. Internal; I/O thread only.
class CurlTransfer {
public:
    CurlTransfer(void* multi, std::shared_ptr<HttpTransfer> transfer);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    bool Is(const void* curl) const { return m_Curl == curl; }
    HttpTransfer& Transfer() const { return *m_Transfer; }

    /// Ends the transfer with libcurl's result code.
    void Finish(int code);

private:
    void Configure();
    bool TakeHeaderLine(std::string_view line);
    bool EndHeaders();

    void* const m_Multi;
    void* const m_Curl;
    const std::shared_ptr<HttpTransfer> m_Transfer;
    curl_slist* m_RequestHeaders = nullptr;
    HttpResponse m_Response;
    bool m_Begun = false;
    std::string m_ErrorText;
};

} // namespace Engine
