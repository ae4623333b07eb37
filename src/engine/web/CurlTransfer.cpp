/*
 * Connects one HttpTransfer to a libcurl easy handle inside a multi handle. Header lines build up
 * a response until the final answer's headers end; that response then goes to the transfer,
 * followed by the body chunks. Finish turns libcurl's result into the transfer's outcome.
 */
#include "engine/web/CurlTransfer.h"

#include "base/text/Text.h"

#include <curl/curl.h>

namespace Engine {
namespace {

constexpr long MaxRedirects = 32;
constexpr long ReceiveBufferBytes = 256 * 1024;

} // namespace

CurlTransfer::CurlTransfer(void* multi, std::shared_ptr<HttpTransfer> transfer)
    : m_Multi(multi),
      m_Curl(curl_easy_init()),
      m_Transfer(std::move(transfer)),
      m_ErrorText(CURL_ERROR_SIZE, '\0') {
    if (m_Curl)
        Configure();
    // A failed setup still leaves a complete object, whose transfer has already ended with an
    // error.
    if (!m_Curl || curl_multi_add_handle(m_Multi, m_Curl) != CURLM_OK)
        Finish(CURLE_FAILED_INIT);
}

// The order matters: the easy handle must leave the multi handle before it is freed, and libcurl
// does not copy the header list, so that goes last.
CurlTransfer::~CurlTransfer() {
    curl_multi_remove_handle(m_Multi, m_Curl);
    curl_easy_cleanup(m_Curl);
    curl_slist_free_all(m_RequestHeaders);
}

void CurlTransfer::Configure() {
    // Returning anything but the size given makes libcurl stop with a write error; this is how a
    // finished or aborted transfer halts the download.
    const curl_write_callback onHeader = [](char* data, std::size_t, std::size_t size, void* self) {
        return static_cast<CurlTransfer*>(self)->TakeHeaderLine(Base::Trim({data, size})) ? size : 0;
    };
    const curl_write_callback onBody = [](char* data, std::size_t, std::size_t size, void* self) {
        return static_cast<CurlTransfer*>(self)->m_Transfer->Receive(Base::AsBytes({data, size})) ? size : 0;
    };
    for (const auto& [name, value] : m_Transfer->m_Headers)
        m_RequestHeaders = curl_slist_append(m_RequestHeaders, (name + ": " + value).c_str());

    curl_easy_setopt(m_Curl, CURLOPT_URL, m_Transfer->Url().c_str());
    curl_easy_setopt(m_Curl, CURLOPT_HTTPHEADER, m_RequestHeaders);
    curl_easy_setopt(m_Curl, CURLOPT_TIMEOUT, static_cast<long>(m_Transfer->m_TimeOut));
    curl_easy_setopt(m_Curl, CURLOPT_PROTOCOLS_STR, "http,https"); // Binds redirects too.
    curl_easy_setopt(m_Curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(m_Curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_TCP_KEEPALIVE, 1L);
    // Otherwise a proxy's 200 to CONNECT would pass for the final answer and set `m_Begun` too
    // early.
    curl_easy_setopt(m_Curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(m_Curl, CURLOPT_BUFFERSIZE, ReceiveBufferBytes);
    curl_easy_setopt(m_Curl, CURLOPT_ERRORBUFFER, m_ErrorText.data());
    curl_easy_setopt(m_Curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(m_Curl, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_Curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(m_Curl, CURLOPT_WRITEDATA, this);
    // Runs last, so it can override the options above.
    if (m_Transfer->m_Customize)
        m_Transfer->m_Customize(m_Curl);
}

bool CurlTransfer::TakeHeaderLine(std::string_view line) {
    if (m_Begun)
        return true; // A trailer.
    if (line.empty())
        return EndHeaders();
    // A status line opens a new header block, so headers of a redirect or an interim answer do not
    // mix with the next one's.
    if (line.starts_with("HTTP/"))
        m_Response = {};
    else if (const std::size_t colon = line.find(':'); colon != line.npos)
        m_Response.headers.emplace_back(line.substr(0, colon), Base::Trim(line.substr(colon + 1)));
    return true;
}

bool CurlTransfer::EndHeaders() {
    long status = 0;
    curl_easy_getinfo(m_Curl, CURLINFO_RESPONSE_CODE, &status);
    m_Response.status = static_cast<int>(status);

    // A 301 with a Location or a 100 waits for the next block, while a 304 without a Location
    // counts as the final answer.
    const bool isRedirect = status / 100 == 3 && !m_Response.Header("Location").value_or("").empty();
    if (status / 100 == 1 || isRedirect)
        return true;
    m_Begun = true;
    return m_Transfer->Begin(m_Response);
}

void CurlTransfer::Finish(int code) {
    // The buffer's first byte stays zero unless libcurl wrote a detailed message; then its general
    // text for the code is used. If the transfer has already ended, its earlier error stands.
    if (code != CURLE_OK)
        m_Transfer->Finish(m_ErrorText[0] ? m_ErrorText.c_str() : curl_easy_strerror(CURLcode(code)));
    else if (!m_Begun && m_Response.status / 100 == 2)
        m_Transfer->Finish("The headers were cut short");
    else if (m_Begun || m_Transfer->Begin(m_Response)) // A redirect that was not followed is the answer.
        m_Transfer->Finish();
}

} // namespace Engine
