#pragma once

// The binary protocol for talking to the service, bounded so that a size a
// peer announces can never make us allocate more than it could sensibly send.
//
// The string and container limits bound counts, not memory: a list of a
// million one-byte empty records is a million full-size records in memory.
// A read budget therefore charges every string's length and every element
// that a list, set or map announces (at the in-memory size of its kind)
// before anything is allocated, and ends the read with a SIZE_LIMIT
// TProtocolException when a reply would need more than its budget.

#include <cstddef>
#include <cstdint>
#include <memory>

#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/protocol/TProtocol.h>
#include <thrift/transport/TTransport.h>

namespace jandrove::juma {

constexpr int32_t kMaxWireStringSize = 64 * 1024 * 1024;
constexpr int32_t kMaxWireContainerSize = 1024 * 1024;

// The memory a reply of `bytes` received bytes may take for its records.
constexpr uint64_t kReadBudgetBase = 16 * 1024 * 1024;
constexpr uint64_t kReadBudgetPerByte = 8;
constexpr uint64_t readBudgetFor(uint64_t bytes) { return kReadBudgetBase + kReadBudgetPerByte * bytes; }

class BoundedBinaryProtocol : public ::apache::thrift::protocol::TBinaryProtocol {
    using Base = ::apache::thrift::protocol::TBinaryProtocol;

public:
    explicit BoundedBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport);

    // Until a budget is set, only the count limits apply.
    void setReadBudget(uint64_t bytes);
    void clearReadBudget();
    bool hasReadBudget() const { return m_budgeted; }
    uint64_t readBudgetLeft() const { return m_left; }

    // What one element of a container of this wire type is charged.
    static uint64_t elementCost(::apache::thrift::protocol::TType type);

    uint32_t readListBegin_virt(::apache::thrift::protocol::TType& elemType, uint32_t& size) override;
    uint32_t readSetBegin_virt(::apache::thrift::protocol::TType& elemType, uint32_t& size) override;
    uint32_t readMapBegin_virt(::apache::thrift::protocol::TType& keyType,
                               ::apache::thrift::protocol::TType& valType, uint32_t& size) override;
    uint32_t readString_virt(std::string& str) override;
    uint32_t readBinary_virt(std::string& str) override;
    uint32_t skip_virt(::apache::thrift::protocol::TType type) override;

private:
    void charge(uint64_t count, uint64_t each);

    bool m_budgeted = false;
    uint64_t m_left = 0;
    int m_skipping = 0; // skipped values are never held, so they cost nothing
};

// Versioned message headers written, versioned and unversioned ones read.
std::shared_ptr<BoundedBinaryProtocol>
makeBinaryProtocol(std::shared_ptr<::apache::thrift::transport::TTransport> transport);

} // namespace jandrove::juma
