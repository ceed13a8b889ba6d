// The presentation layer: widget windows and picture sets; each class has its own file beside this one.
