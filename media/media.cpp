// The media services' library; each service has its own file beside this one.
