#pragma once

namespace Base {

class Type;

/// Gives a list, map or array the members that every one has, so that none needs registering by hand.
void AddContainerMembers(Type& container);

} // namespace Base
