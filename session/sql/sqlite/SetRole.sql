select "KAVRO.SET_ROLE"(:role_name, :role_password)
