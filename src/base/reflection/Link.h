#pragma once

namespace Base {

/// Teaches reflection a reference type that a higher layer defines. A link is boxed as the object that it
/// points to, and is never stored or cloned along with its holder. A specialisation has:
///
///     using Target = T;
///     static std::shared_ptr<T> Share(const Link& link); // Null for a dead link.
///     static Link From(std::shared_ptr<T> target);
template <class Link>
struct LinkTraits;

} // namespace Base
