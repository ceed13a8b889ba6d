// The effects layer: particles, lightning and splines; each class has its own file beside this one.
