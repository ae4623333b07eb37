#pragma once

namespace Net::Common {

class IClient {
public:
    virtual ~IClient() = default;
};

} // namespace Net::Common
