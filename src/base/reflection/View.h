#pragma once

namespace Base {

/// Teaches reflection that a type of a higher layer can stand for a more general one, as a task with a result
/// stands for a task without one. `Value::View` then gives a box of such a type in its general form. A
/// specialisation has:
///
///     using General = G;
///     static G ToGeneral(const T& value);
template <class T>
struct ViewTraits;

} // namespace Base
