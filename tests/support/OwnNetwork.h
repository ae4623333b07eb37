#pragma once

namespace Testing {

/// For a test that needs fixed ports, broadcast or multicast. Begin it with
///
///     if (!InOwnNetwork())
///         return;
///
/// The first call runs the test again in a network namespace that has only loopback, takes over its verdict
/// and answers false. Where the system refuses a namespace, the test is skipped with the reason.
bool InOwnNetwork();

} // namespace Testing
